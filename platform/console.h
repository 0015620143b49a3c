// The DOS console's two side channels that the screen layer needs: the bell
// and characters the programs send to standard output (line breaks inside
// on-screen texts).  Neither may disturb the terminal backend's picture.
#pragma once

// Sound the bell (BEL to the terminal; counted in every backend).
void con_beep();
// Bells sounded since the start (tests assert on refused keys with it).
long con_beep_count();
// A character for standard output: written when standard output is not the
// terminal the screen is drawn on (there it would scroll the picture).
void con_stdout(char ch);
