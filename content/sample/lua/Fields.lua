-- The sample protocol's payloads are text: fields separated by "|", records by "\n".
Fields = Fields or {}

-- Fields.Split("a|b||c", "|") -> {"a", "b", "", "c"}; `sep` is plain text, not a pattern.
function Fields.Split(text, sep)
    local out, start = {}, 1
    while true do
        local at = string.find(text, sep, start, true)
        if not at then
            out[#out + 1] = string.sub(text, start)
            return out
        end
        out[#out + 1] = string.sub(text, start, at - 1)
        start = at + #sep
    end
end

return Fields
