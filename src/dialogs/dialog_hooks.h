// What the dialogs need from the layers above them and from the view's Qt part. The program
// fills these once at start-up; until then (and in windowless runs) each request does nothing.
#pragma once

struct DialogHooks {
    // Writes one value of the settings file: `text`, or `number` in decimal when `text` is
    // nullptr. The Colours dialog writes a chosen colour at once.
    void (*writeSetting)(const char* section, const char* key, const char* text, int number) = nullptr;
    // Makes the view's brushes anew from the colour table after a background colour changed.
    void (*rebuildBrushes)() = nullptr;
};

extern DialogHooks dialogHooks;
