/*
 * Defines the global settings record and the default values that ApplyProjectSettings writes.
 */
#include "base/project_settings.h"

ProjectSettingsRecord ProjectSettings;

namespace vnt {

void WriteDefaultProjectSettings() {
  ProjectSettings.screenWidth = 640;
  ProjectSettings.screenHeight = 480;
  ProjectSettings.frameRate = 60;
  ProjectSettings.fullscreen = 0;
  ProjectSettings.multisample = 0;
  ProjectSettings.debugMode = 0;
  ProjectSettings.exclusiveMouse = 0;
  // Copies the literal through DynString's text assignment.
  ProjectSettings.windowTitle = "Graphic";
}

}  // namespace vnt
