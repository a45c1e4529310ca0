// Game: the state machine and its prompts, start-up and shutdown of the whole system,
// the ship, the world's entities, the rules of play, and the intro and help screens.
#pragma once

int Game_Init();       // 1 when ready; anything else when start-up was given up
int Game_Frame();      // one step of the state machine; always 1
int Game_Shutdown();   // releases everything Game_Init opened; 1
