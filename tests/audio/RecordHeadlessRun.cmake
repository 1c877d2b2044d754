# Records a headless run of the first level with OpenAL Soft's wave-file backend, which needs no
# sound card: the tap that starts the level must put sound in the file, and with "Sound" 0 in the
# preferences the file must be silent.
#   cmake -DHEADLESS=... -DSCRIPT=... -DWORK_DIR=... -P RecordHeadlessRun.cmake

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

# Runs the game with "Sound" set as given and returns the recorded samples as hex text.
function(record sound out_samples)
  set(wave "${WORK_DIR}/sound-${sound}.wav")
  file(WRITE "${WORK_DIR}/alsoft-${sound}.conf" "[general]\ndrivers = wave\n[wave]\nfile = ${wave}\n")
  file(WRITE "${WORK_DIR}/preferences-${sound}.json" "{\"Sound\": ${sound}}\n")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env "ALSOFT_CONF=${WORK_DIR}/alsoft-${sound}.conf"
            "${HEADLESS}" --frames 90 --script "${SCRIPT}"
            --preferences "${WORK_DIR}/preferences-${sound}.json"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the headless run with Sound ${sound} failed (${result}):\n${output}")
  endif()
  if(output MATCHES "plays on silent")
    message(FATAL_ERROR "the wave-file backend gave no device:\n${output}")
  endif()
  file(SIZE "${wave}" bytes)
  if(bytes LESS 1000)
    message(FATAL_ERROR "${wave} holds ${bytes} bytes: nothing was recorded")
  endif()
  # The samples follow the "data" chunk's name and size; silence is all zero bytes.
  file(READ "${wave}" contents HEX)
  string(FIND "${contents}" "64617461" data)
  if(data LESS 0)
    message(FATAL_ERROR "${wave} has no data chunk")
  endif()
  math(EXPR first "${data} + 16")
  string(SUBSTRING "${contents}" ${first} -1 samples)
  set(${out_samples} "${samples}" PARENT_SCOPE)
endfunction()

record(1 with_sound)
string(REGEX REPLACE "0" "" heard "${with_sound}")
string(LENGTH "${heard}" heard_digits)
if(heard_digits LESS 1000)
  message(FATAL_ERROR "the tap that starts the level put no sound in the recording")
endif()

record(0 without_sound)
if(NOT without_sound MATCHES "^0*$")
  message(FATAL_ERROR "with Sound 0 the recording is not silent")
endif()
message(STATUS "sound recorded: ${heard_digits} non-zero hex digits with Sound 1; silence with Sound 0")
