/*
 * Narrows the framework's application to the product's interface; the checked cast gives null for
 * another type.
 */
#include "ZELApp.h"

ZELApp* ZELGetApp() { return dynamic_cast<ZELApp*>(TQGetApp()); }
