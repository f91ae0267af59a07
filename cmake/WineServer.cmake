# SPDX-License-Identifier: MIT
# Run by ctest as it starts, for a build whose programs run under wine (see
# the BEFORE_TESTS fact in Platform.cmake); FEASTDATES_RUNNER is the runner,
# `env WINEPREFIX=<prefix> ... <dir>/wine64`, which starts wine's own
# programs too (`<runner> wineboot`), and the profile's facts give
# its settings (FEASTDATES_RUNNER_ENVIRONMENT), its prefix
# (FEASTDATES_RUNNER_PREFIX) and its server (FEASTDATES_RUNNER_SERVER).
#
# Every wine process talks to one wineserver per prefix, which the first
# process starts and which ends as soon as the last one has gone.  Tests
# that start wine one after another then meet a server that is ending: a
# process that connects to it in that moment dies with "wine client error:0:
# recvmsg: Connection reset by peer".  So the prefix gets a server of its
# own for the run, persistent (-p60): it outlasts the gaps between tests and
# ends a minute after the last of them.
set(wine_environment ${FEASTDATES_RUNNER_ENVIRONMENT})
set(wineserver ${CMAKE_COMMAND} -E env ${wine_environment} ${FEASTDATES_RUNNER_SERVER})

# The folder that the runner names for the server's socket (its TMPDIR)
# must be there before any wine process starts.
foreach(word IN LISTS wine_environment)
  if(word MATCHES "^TMPDIR=(.*)$")
    file(MAKE_DIRECTORY "${CMAKE_MATCH_1}")
  endif()
endforeach()

# A new prefix is made first, by wineboot, so that no test pays for it; the
# server it started ends once wineboot's own processes have ended, and is
# waited for (as a bound, a minute).
set(prefix "${FEASTDATES_RUNNER_PREFIX}")
if(NOT EXISTS "${prefix}/system.reg")
  execute_process(COMMAND ${FEASTDATES_RUNNER} wineboot -i
    OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
  execute_process(COMMAND ${wineserver} -w TIMEOUT 60 OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
endif()

# The server goes into the background; with its output in files, not pipes,
# ctest does not wait for it.  A server that is running already is either
# ending (the last wine process has just gone) or one that stays (an earlier run's, or a
# user's wine session in the prefix): the start is tried again for a moment,
# while the first kind ends, and then the running one is taken as it is.
foreach(attempt RANGE 10)
  execute_process(COMMAND ${wineserver} -p60 RESULT_VARIABLE started OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
  if(started EQUAL 0)
    break()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 0.1)
endforeach()

# wine's own processes (services.exe and the others that the first program
# of a prefix starts) live as long as the server, and hold open whatever
# that program's standard streams were: started by a test, they would keep
# its pipes open, and it would wait for them, for the whole run.  So they
# are started here, by wineboot, on no test's streams.
execute_process(COMMAND ${FEASTDATES_RUNNER} wineboot
  TIMEOUT 60 OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
