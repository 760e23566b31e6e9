local ready = true
error("broken at load")
