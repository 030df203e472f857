#pragma once

// Installs the interfaces through which screen readers read the window's own
// controls where Qt's do not serve. Cheap and idempotent: the interfaces are
// made only when an assistive technology asks for them.
void installAccessibleInterfaces();
