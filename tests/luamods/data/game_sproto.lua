-- sproto fixture shaped like a card-game table update (input of sproto_schema.build).
return {
	types = {
		{name = "package", fields = {{"type", 0, "integer"}, {"session", 1, "integer"}, {"ud", 2, "integer"}}},
		{name = "Card", fields = {{"suit", 0, "integer"}, {"rank", 1, "integer"}}},
		{name = "Stat", fields = {{"key", 0, "string"}, {"value", 1, "integer"}}},
		{name = "Player", fields = {
			{"uid", 0, "integer"}, {"nick", 1, "string"}, {"seat", 2, "integer"}, {"gold", 3, "integer"},
			{"hand", 4, "Card", array = true}, {"stats", 5, "Stat", array = true, map = true},
			{"ready", 6, "boolean"}, {"scores", 7, "integer", array = true}, {"ratio", 9, "double"},
			{"flags", 10, "boolean", array = true},
		}},
		{name = "Table", fields = {
			{"table_id", 0, "integer"}, {"players", 1, "Player", array = true}, {"pile", 2, "Card", array = true},
			{"ratio", 3, "double"}, {"blob", 4, "string", binary = true}, {"fee", 5, "integer", decimal = 2},
			{"rates", 6, "double", array = true}, {"names", 7, "string", array = true},
		}},
		{name = "Item", fields = {{"id", 0, "integer"}, {"cnt", 1, "integer"}}},
		{name = "Bag", fields = {
			{"items", 0, "Item", array = true, key = 0}, {"price", 1, "integer", decimal = 2},
			{"data", 2, "string", binary = true},
		}},
		{name = "Node", fields = {{"next", 0, "Node"}, {"v", 1, "integer"}}},
		{name = "join.request", fields = {{"table_id", 0, "integer"}, {"seat", 1, "integer"}}},
		{name = "join.response", fields = {{"ok", 0, "boolean"}, {"table", 1, "Table"}}},
	},
	protocols = {
		{name = "join", tag = 1, request = "join.request", response = "join.response"},
		{name = "leave", tag = 2, request = "join.request"},
		{name = "heartbeat", tag = 5, response = false},
	},
}
