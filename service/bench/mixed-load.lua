-- One chat client's mix: two reads (the user's communities, the newest page of a room) for each
-- write (a message to that room). Arguments: token, community id, room id.
local gets, post

function init(args)
  local token, community, room = args[1], args[2], args[3]
  local messages = "/api/community/" .. community .. "/chatrooms/" .. room .. "/messages"
  local auth = { ["Authorization"] = "Bearer " .. token }
  gets = {
    wrk.format("GET", "/api/community/mine", auth),
    wrk.format("GET", messages .. "?pageSize=20", auth),
  }
  post = wrk.format("POST", messages, {
    ["Authorization"] = "Bearer " .. token,
    ["Content-Type"] = "application/json",
  }, '{"content":"Benchmark message: reading along and writing back."}')
end

local sent = 0

function request()
  sent = sent + 1
  local turn = sent % 3
  if turn == 0 then
    return post
  end
  return gets[turn]
end
