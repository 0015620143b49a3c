// The stop question and short typed answers.
#pragma once

// "Do you want to stop. Y/N <Y> _" on row 24: 1 yes (Enter, Y, F3), 0 no (N).
int askstop();

// Character classes of getline.
enum {
    GL_ALLOWED = 0,   // only the characters of `allowed`
    GL_FILENAME = 1,  // letters, digits and the file-name punctuation
    GL_PRINTABLE = 2, // 32..126
    GL_PATTERN = 3,   // as 1, with the path characters and the wildcards
    GL_HIDDEN = 4,    // 32..126, nothing echoed, Backspace refused
    GL_WILD = 5,      // as 1, with the wildcards
    GL_PATH = 6,      // as 1, with the path characters
};
// Read a line of at most `max` characters into `buf` (max + 1 bytes) until
// Enter; Esc stores the single character 27 and returns 1.  `echo` 1 rubs a
// character out with "\b_\b", else with "\b \b".  Returns the length.
int getline(char* buf, int max, int upcase, int cls, int echo, const char* allowed);
// Whether getline takes the character in the class.
bool class_admits(int cls, int ch, const char* allowed);

// Drop the keys typed ahead on the keyboard, so that a question is answered
// by a key pressed after it was asked.  A key script is not typing ahead: it
// is the user of a headless run and is kept.
void discard_typeahead();
