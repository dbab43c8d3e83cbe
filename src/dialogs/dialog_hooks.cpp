/*
 * Defines the shared hook table, whose pointers start out null.
 */
#include "dialogs/dialog_hooks.h"

DialogHooks dialogHooks;
