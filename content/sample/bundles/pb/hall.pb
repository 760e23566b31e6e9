


hall.protohall"8
	GameEntry
game_id (RgameId
name (	Rname"1
GameList%
games (2.hall.GameEntryRgames