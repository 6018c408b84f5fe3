#pragma once
// What a JSON value is, for the texts that refuse it. One describer with two wordings:
//
//   Wording::argument (command arguments, the page's messages):
//     null, "the boolean true", "the number 5", "the string \"abc\"" (strings longer than 40
//     characters as "a string"), "an array", "an object";
//   Wording::record (the window record, read by the application's developer):
//     null, "true", "the number 5", "the text \"abc\"" (the JSON text cut after 60 characters,
//     then "..."), "an array of 2 items", "an object".
#include <string>
#include <string_view>

#include <boost/json/value.hpp>

namespace quarnel::typed_json {

enum class Wording { argument, record };

std::string describe_value(const boost::json::value& value, Wording wording);

// "<reason>: expected <expected>, found <value described for arguments>"
std::string mismatch_text(std::string_view reason, std::string_view expected,
                          const boost::json::value& found);

// "expects <expected>, found <value described for the record>"
std::string record_mismatch_text(std::string_view expected, const boost::json::value& found);

}  // namespace quarnel::typed_json
