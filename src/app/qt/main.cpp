// The editor's entry point.
#include "app/qt/editor_main.h"

int main(int argc, char** argv) { return runEditor(argc, argv); }
