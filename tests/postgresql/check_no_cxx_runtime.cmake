# SPDX-License-Identifier: MIT
# The module is linked as C and loaded into a server that need not carry the
# C++ runtime: no symbol it leaves undefined may come from libstdc++ or its
# ABI library, in any build type.
# usage: cmake -DNM=<nm> -DMODULE=<lcutil.so> -P check_no_cxx_runtime.cmake
execute_process(COMMAND "${NM}" -u -D "${MODULE}" OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} -u -D ${MODULE} failed: ${status}")
endif()
string(REGEX MATCHALL "[^\n]*@(GLIBCXX|CXXABI)_[^\n]*" runtime "${symbols}")
if(runtime)
    list(JOIN runtime "\n" runtime)
    message(FATAL_ERROR "${MODULE} needs the C++ runtime:\n${runtime}")
endif()
message(STATUS "${MODULE}: nothing from the C++ runtime")
