#pragma once

class QWidget;

namespace t4e {

// The windows of the Help menu besides the help itself. Each call makes a
// new window for the frame to show; the caller owns it.
QWidget *createGovernmentGuidesWindow();
QWidget *createInternetGatewayWindow();
QWidget *createAboutWindow();

} // namespace t4e
