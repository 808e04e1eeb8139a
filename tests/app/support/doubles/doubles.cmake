# Test doubles of application seams (the manual scheduler, the least tool
# calls): built once for the app tests and the benchmarks, never into the
# application library.
if(NOT TARGET QiroAppTestDoubles)
  add_library(QiroAppTestDoubles STATIC
    ${CMAKE_CURRENT_LIST_DIR}/ManualScheduler.cpp ${CMAKE_CURRENT_LIST_DIR}/ManualScheduler.h
    ${CMAKE_CURRENT_LIST_DIR}/LeastTalkToolCalls.cpp ${CMAKE_CURRENT_LIST_DIR}/LeastTalkToolCalls.h)
  # Included as "app/support/doubles/<name>.h".
  target_include_directories(QiroAppTestDoubles PUBLIC ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(QiroAppTestDoubles PUBLIC QiroApp)
endif()
