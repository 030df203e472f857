#pragma once

#include <QCursor>

// The drag cursor: the arrow pointer with a small blank page below and to
// the right of its tip.
QCursor dragCursor();
