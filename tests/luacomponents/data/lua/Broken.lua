-- Raises while it is run.
error("Broken.lua cannot be loaded")
