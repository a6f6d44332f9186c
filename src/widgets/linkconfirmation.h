#pragma once

class QWidget;

namespace Velto::UIUtil {

// Installs the question the user is asked before a link opens that could start something on this
// computer (other schemes than web and mail, programs, desktop entries). The program calls it once at
// start-up; until then such links are refused.
void installLinkConfirmation(QWidget *parent = nullptr);

} // namespace Velto::UIUtil
