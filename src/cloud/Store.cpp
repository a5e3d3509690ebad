#include "cloud/Store.h"

#include <charconv>
#include <fmt/format.h>

namespace cloud {

std::string SqlCell::Str() const {
    if (text_) return *text_;
    if (isInt_) return std::to_string(int_);
    if (isReal_) return fmt::format("{}", real_);
    return {};
}

double SqlCell::Real() const {
    if (isReal_) return real_;
    if (isInt_) return static_cast<double>(int_);
    double v = 0.0;
    // from_chars, not strtod: the game may run under a locale with a decimal comma.
    if (text_) std::from_chars(text_->data(), text_->data() + text_->size(), v);
    return v;
}

std::int64_t SqlCell::Int() const {
    if (isInt_) return int_;
    if (isReal_) return static_cast<std::int64_t>(real_);
    std::int64_t v = 0;
    if (text_) std::from_chars(text_->data(), text_->data() + text_->size(), v);
    return v;
}

}  // namespace cloud
