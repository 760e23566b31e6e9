-- The version of the sample's scripts; the published update (content/update-v2) replaces it.
SampleVersion = { version = 1, text = "installed scripts" }
return SampleVersion
