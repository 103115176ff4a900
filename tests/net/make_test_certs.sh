#!/usr/bin/env bash
# make_test_certs.sh DIR: a certificate authority of the test's own and three
# server certificates it signs, with their keys: good (for localhost and
# 127.0.0.1), wrong-name (for other.example only) and expired (for localhost,
# valid in 2020 only). Made with the openssl command; nothing is kept elsewhere.
set -eu
dir=$1
mkdir -p "$dir"
cd "$dir"
openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 -subj "/CN=Vantrel test CA" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
server() {  # server NAME SUBJECT-ALT-NAMES
  openssl req -newkey rsa:2048 -nodes -keyout "$1.key" -out "$1.csr" -subj "/CN=$1" 2>/dev/null
  printf 'subjectAltName=%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' "$2" >"$1.ext"
}
server good "DNS:localhost,IP:127.0.0.1"
openssl x509 -req -in good.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out good.pem -days 2 -extfile good.ext 2>/dev/null
server wrong-name "DNS:other.example"
openssl x509 -req -in wrong-name.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out wrong-name.pem -days 2 \
  -extfile wrong-name.ext 2>/dev/null
# An expired one: `openssl ca` takes explicit dates.
server expired "DNS:localhost,IP:127.0.0.1"
mkdir -p ca-db
: >ca-db/index.txt
echo 1000 >ca-db/serial
cat >ca.cnf <<CNF
[ca]
default_ca = test
[test]
dir = ca-db
database = ca-db/index.txt
serial = ca-db/serial
new_certs_dir = ca-db
certificate = ca.pem
private_key = ca.key
default_md = sha256
policy = any
copy_extensions = none
[any]
commonName = supplied
CNF
openssl ca -batch -config ca.cnf -in expired.csr -out expired.pem -startdate 20200101000000Z \
  -enddate 20200102000000Z -extfile expired.ext -notext 2>/dev/null
