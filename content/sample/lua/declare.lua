-- Loaded once the scripts are current: the modules every screen uses.
require "ProxyManager"
require "LuaNativePlatform"
require "HallClient"
