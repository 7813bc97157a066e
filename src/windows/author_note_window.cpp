/*
 * Registers the note's panel class, whose paths its header supplies.
 */
#include "windows/author_note_window.h"

#include "ui/panel_registry.h"

CARTLINE_PANEL(作者的话);
