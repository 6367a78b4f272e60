// The entries of the game-flow table, one each: its name and its function
// type; included (with GAME_FLOW_ENTRY(name, type) defined) where something
// is made of every entry. No include guard: it is meant to be included more
// than once.

// The autosave before a zone change.
GAME_FLOW_ENTRY(autosave, void())
// The scenario data file could not be read (a scenario_read value): a
// missing or short file ends the program.
GAME_FLOW_ENTRY(scenario_read_failed, void(int result))
// Play starts: the frame count restarts and the frame loop runs.
GAME_FLOW_ENTRY(begin_play_frames, void())
// Writes the settings record to the settings file (after a medal).
GAME_FLOW_ENTRY(save_settings, void())
