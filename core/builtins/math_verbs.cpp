// The C library reports a domain error (sqrt(-1), acos(2)), a pole (log(0)) or a range error
// (exp(1000)) through errno and the floating-point exception flags; any of them makes the result 0.
// ceil, floor and fabs cannot fail and are not checked.
#include "core/builtins/math_verbs.h"
#include "core/values/scoped_cell.h"

#include <cerrno>
#include <cfenv>
#include <cmath>

namespace {

constexpr int MATH_CONVERT = CONVERT_RETRY | CONVERT_NEW_IF_CHANGED;

double operand(ValueCell* cell) {
    const ConvertedCell number(cell, value_as_number(cell, MATH_CONVERT));
    return value_to_double(number.get());
}

double compute(int row, double x, double y) {
    switch (row) {
    case MATH_ACOS:
        return std::acos(x);
    case MATH_ASIN:
        return std::asin(x);
    case MATH_ATAN:
        return std::atan(x);
    case MATH_CEIL:
        return std::ceil(x);
    case MATH_COS:
        return std::cos(x);
    case MATH_SIN:
        return std::sin(x);
    case MATH_TAN:
        return std::tan(x);
    case MATH_COSH:
        return std::cosh(x);
    case MATH_SINH:
        return std::sinh(x);
    case MATH_TANH:
        return std::tanh(x);
    case MATH_SQRT:
        return std::sqrt(x);
    case MATH_LOG:
        return std::log(x);
    case MATH_LOG10:
        return std::log10(x);
    case MATH_EXP:
        return std::exp(x);
    case MATH_FLOOR:
        return std::floor(x);
    case MATH_FABS:
        return std::fabs(x);
    case MATH_POW:
        return std::pow(x, y);
    case MATH_FMOD:
        return std::fmod(x, y);
    default:
        return 0.0;
    }
}

bool checked(int row) {
    return row != MATH_CEIL && row != MATH_FLOOR && row != MATH_FABS;
}

bool reports_error(double result) {
    if (errno == EDOM || errno == ERANGE) return true;
    if (std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW)) return true;
    // A failure the library flags in neither way still must not reach the result as an infinity
    // or a NaN.
    return !std::isfinite(result);
}

} // namespace

int math_function_call(int row, ValueCell* x, ValueCell* y, ValueCell* result) {
    bool two = row == MATH_POW || row == MATH_FMOD;
    if (row < MATH_ACOS || row > MATH_FMOD || !x || !result || (two && !y)) return 0;
    double a = operand(x);
    double b = two ? operand(y) : 0.0;
    errno = 0;
    std::feclearexcept(FE_ALL_EXCEPT);
    double r = compute(row, a, b);
    if (checked(row) && reports_error(r)) r = 0.0;
    value_set_double(result, r);
    return 0;
}
