#include "learning/learning_runs.h"

namespace rowstack {

void append_winner_run_xwin_file_x(Game&) {}
void append_winner_run_xwin_file_o(Game&) {}
void append_winner_run_owin_file_x(Game&) {}
void append_winner_run_owin_file_o(Game&) {}
void append_loser_run_xwin_file_x(Game&) {}
void append_loser_run_xwin_file_o(Game&) {}
void append_loser_run_owin_file_x(Game&) {}
void append_loser_run_owin_file_o(Game&) {}

}  // namespace rowstack
