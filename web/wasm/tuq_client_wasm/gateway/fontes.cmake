# Sources of the realtime gateway's state machine, part of the client core.
set(fontes_do_gateway ${CMAKE_CURRENT_LIST_DIR}/gateway.cpp)
