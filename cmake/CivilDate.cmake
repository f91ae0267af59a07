# SPDX-License-Identifier: MIT
# Days since 1970-01-01 of a date of the Gregorian calendar, in CMake's
# integer arithmetic (H. Hinnant's days_from_civil): for the package's
# timestamps and the changelog's dates, which CMake cannot parse itself.
include_guard(GLOBAL)
function(feastdates_days_from_civil out year month day)
  math(EXPR y "${year}")
  math(EXPR m "1${month} - 100")  # "08" is not octal here
  math(EXPR d "1${day} - 100")
  if(m LESS_EQUAL 2)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR era "${y} / 400")
  math(EXPR yoe "${y} - ${era} * 400")
  math(EXPR mp "(${m} + 9) % 12")
  math(EXPR doy "(153 * ${mp} + 2) / 5 + ${d} - 1")
  math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
  math(EXPR days "${era} * 146097 + ${doe} - 719468")
  set(${out} ${days} PARENT_SCOPE)
endfunction()
