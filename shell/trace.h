// The replay trace of a run, JSON Lines flushed line by line: once start-up has finished
// one line with the start seed, the keyboard polls so far and the meshes' radii; then one
// line per Game_Frame call with the game's state after it (the fields are listed in the
// README). Written by the replay tool for a demo or a recording, and by the game itself
// (--trace), so that a live run and its replay can be compared byte for byte.
#pragma once

// Starts a trace into path (truncated) and watches the game's sound calls. 1 done.
int Trace_Open(const char* path);
void Trace_Close();

// For the shell's hooks: after Game_Init returned 1, and after every Game_Frame call.
// ran_out: the run's input (a demo, a recording) ran out during that call, which
// therefore did not complete as it was meant to: nothing is written.
void Trace_After_Init(int ran_out);
void Trace_After_Frame(int ran_out);
