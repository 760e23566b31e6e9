local Helper = {}
function Helper.Twice(n) return n * 2 end
function Helper.Fail() local t = nil return t.field end
return Helper
