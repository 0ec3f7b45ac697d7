#pragma once
// Creates the program's eight windows in their fixed order.
namespace app {
void InitialiseModules();
void CreateWindows();
}  // namespace app
