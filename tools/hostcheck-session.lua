-- Makes or saves again one render session in the host's headless Lua tool, on its dummy audio backend at
-- 48 kHz. tools/hostcheck-render drives it; every line it prints that starts with "session:" is read back.
--
--   create DIR NAME TYPE PLUGIN [raw] [PARAMETER=VALUE ...]
--       a new session NAME in DIR with one stereo track "Noise" that holds PLUGIN (TYPE "VST3" or "LXVST")
--       as its first processor, or no plug-in (TYPE "none"). Each PARAMETER (the name that the plug-in
--       gives it) is set to VALUE, a host value from 0 to 1. "raw" overrides the latency that the plug-in
--       reports with 0, so that the host compensates nothing and the plug-in's own delay reaches the output.
--   resave DIR NAME
--       loads the session, reports its plug-in and saves it again, so that the plug-in's state goes once
--       more from a stored session through a new instance into the file.

-- The parameters whose values a report lists.
local REPORTED = { "Range", "Gain", "Phase", "Quality" }

local function fail(text)
	print("session: error " .. text)
	error(text, 0)
end

local function start_engine()
	-- The dummy backend is hidden from lists unless asked for.
	ARDOUR.config():set_hide_dummy_backend(false)
	if AudioEngine:set_backend("None (Dummy)", "", ""):isnil() then
		fail("the dummy audio backend is not available")
	end
end

-- The plug-in insert of the track "Noise" and its first plug-in.
local function find_insert()
	local route = Session:route_by_name("Noise")
	if route:isnil() then
		fail("the session has no track Noise")
	end
	local processor = route:nth_plugin(0)
	if processor:isnil() then
		fail("the track holds no plug-in")
	end
	return processor, processor:to_insert():plugin(0)
end

-- Host parameter number of each input control, by the name that the plug-in gives it.
local function parameter_numbers(plugin)
	local numbers, number = {}, 0
	for port = 0, plugin:parameter_count() - 1 do
		if plugin:parameter_is_control(port) and plugin:parameter_is_input(port) then
			numbers[plugin:parameter_label(port)] = number
			number = number + 1
		end
	end
	return numbers
end

local function report(processor, plugin)
	-- The latency that the plug-in reports, and the one that the host compensates (the same unless overridden).
	print(string.format("session: plugin %s latency %d compensated %d", plugin:name(), processor:signal_latency(),
		processor:to_latent():effective_latency()))
	local numbers = parameter_numbers(plugin)
	for _, name in ipairs(REPORTED) do
		if numbers[name] ~= nil then
			local value = ARDOUR.LuaAPI.get_processor_param(processor, numbers[name], true)
			print(string.format("session: parameter %d %s = %s", numbers[name], name, tostring(value)))
		end
	end
end

-- Whether each output of the track "Noise" feeds the master bus's input of the same number.
local function track_connected()
	local outputs, inputs = Session:route_by_name("Noise"):output(), Session:master_out():input()
	for channel = 0, 1 do
		if not outputs:nth(channel):connected_to(inputs:nth(channel):name()) then
			return false
		end
	end
	return true
end

-- Lets the engine run until the host has connected the track's outputs, which it does in the background,
-- and for at least 8 cycles, in which a plug-in takes its settings and reports its latency.
local function settle()
	for cycle = 1, 500 do
		if cycle > 8 and track_connected() then
			return
		end
		if not ARDOUR.LuaAPI.wait_for_process_callback(1, 1000) then
			fail("the audio engine runs no cycles")
		end
	end
	fail("the track's outputs are not connected to the master bus")
end

local function save()
	if Session:save_state("", false, false, false, false, false) ~= 0 then
		fail("saving failed")
	end
end

local mode, dir, name = arg[1], arg[2], arg[3]
start_engine()
-- Where the host looks for plug-ins, so that the caller can see that it looks nowhere else.
print("session: paths " .. ARDOUR.config():get_plugin_path_vst3() .. " " .. ARDOUR.config():get_plugin_path_lxvst())

if mode == "create" then
	local types = { VST3 = ARDOUR.PluginType.VST3, LXVST = ARDOUR.PluginType.LXVST, none = false }
	local kind, plugin_name = types[arg[4]], arg[5]
	if kind == nil then
		fail("unknown plug-in type " .. tostring(arg[4]))
	end
	if not create_session(dir, name, 48000) then
		fail("could not create the session")
	end
	local tracks = Session:new_audio_track(2, 2, nil, 1, "Noise", ARDOUR.PresentationInfo.max_order,
		ARDOUR.TrackMode.Normal, true, false)
	if tracks:size() ~= 1 then
		fail("could not add the track")
	end
	if not kind then
		settle()
		print("session: plugin none latency 0 compensated 0")
		save()
		close_session()
		print("session: done")
		return
	end
	local processor = ARDOUR.LuaAPI.new_plugin(Session, plugin_name, kind, "")
	if processor:isnil() then
		fail("no plug-in " .. plugin_name .. " of type " .. arg[4])
	end
	if tracks:front():add_processor_by_index(processor, 0, nil, true) ~= 0 then
		fail("could not insert the plug-in")
	end
	local plugin = processor:to_insert():plugin(0)
	local numbers = parameter_numbers(plugin)
	for i = 6, #arg do
		if arg[i] == "raw" then
			processor:to_latent():set_user_latency(0)
		else
			local parameter, value = string.match(arg[i], "^(.-)=(.*)$")
			local number = numbers[parameter or ""]
			if number == nil then
				fail("the plug-in has no parameter " .. tostring(parameter))
			end
			if not ARDOUR.LuaAPI.set_processor_param(processor, number, tonumber(value)) then
				fail("could not set " .. parameter)
			end
		end
	end
	settle()
	report(find_insert())
	save()
elseif mode == "resave" then
	if not load_session(dir, name) then
		fail("could not load the session")
	end
	settle()
	report(find_insert())
	save()
else
	fail("unknown mode " .. tostring(mode))
end
close_session()
print("session: done")
