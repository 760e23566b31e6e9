-- Loaded once the scripts are current: the modules every screen uses.
require "Fields"
require "ProxyManager"
require "LuaNativePlatform"
require "HallClient"
require "RoomClient"
require "Lobby"
require "SampleVersion"
require "SampleSession"
-- The shell calls init.InitEnv and init.Init right after this script.
require "init"
