/*
 * Collects content problems in a bounded list without repeats and renders them as text; every way
 * in ends at the one Add that keeps both rules.
 */
#include "engine/data/content_error.h"

#include <algorithm>

namespace islet {

std::string ContentError::Format() const {
    std::string text = file;
    if (line > 0) text.append(":").append(std::to_string(line)).append(":").append(std::to_string(column));
    text += ": ";
    if (!keyPath.empty()) text += keyPath + ": ";
    return text + message;
}

void ContentErrors::Add(ContentError error) {
    // The list ends at 201 entries at most: 200 problems, then one notice naming the file of the
    // first one turned away.
    if (errors_.size() >= kMaxErrors) {
        if (!truncated_) {
            truncated_ = true;
            errors_.push_back(ContentError{error.file, 0, 0, {}, "too many problems; the rest are not listed"});
        }
        return;
    }
    auto same = [&](const ContentError& e) {
        return e.file == error.file && e.line == error.line && e.column == error.column && e.keyPath == error.keyPath &&
               e.message == error.message;
    };
    if (std::any_of(errors_.begin(), errors_.end(), same)) return;
    errors_.push_back(std::move(error));
}

void ContentErrors::Add(std::string file, int line, int column, std::string keyPath, std::string message) {
    Add(ContentError{std::move(file), line, column, std::move(keyPath), std::move(message)});
}

std::string ContentErrors::Format() const {
    std::string text;
    for (const ContentError& e : errors_) text += e.Format() + "\n";
    return text;
}

void ContentErrors::Append(const ContentErrors& other) {
    // Going through Add holds the merged list to the same cap and duplicate check.
    for (const ContentError& e : other.errors_) Add(e);
}

}  // namespace islet
