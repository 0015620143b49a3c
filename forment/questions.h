// The small confirmation windows that share one look: the exit warning, the
// zap question and the exchange and review questions.
#pragma once

// True when the program may leave (without saving, or after saving here).
bool exit_warning();
// True when the zap is confirmed.
bool zap_question();
// The question for Alt-C, Alt-E, Alt-I or Alt-M (true = yes).
bool exchange_question(int key);
// The question for Alt-R; may set review_view.
bool review_question();

// Set by the review question when the user chooses to view the result.
extern int review_view;
// The review result file's path (datpath, the report name cut at its first
// ".", then ".$R$"), built into rpt_path.
char* review_result_path();
