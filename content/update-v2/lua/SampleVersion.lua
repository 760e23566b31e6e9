-- The version of the sample's scripts, as the published update delivers it.
SampleVersion = { version = 2, text = "updated scripts" }
return SampleVersion
