#pragma once
// Problems found in content files, each as "file:line:column: key path: what is wrong".

#include <string>
#include <vector>

namespace islet {

struct ContentError {
    std::string file;
    int line = 0, column = 0;  // from 1; 0 when the problem has no place in the file
    std::string keyPath;       // "objects[2].components[0].radius"
    std::string message;

    std::string Format() const;
};

class ContentErrors {
public:
    // Adds a problem; the same problem twice (a template used twice) is kept once.
    void Add(ContentError error);
    void Add(std::string file, int line, int column, std::string keyPath, std::string message);
    bool empty() const { return errors_.empty(); }
    std::size_t size() const { return errors_.size(); }
    const std::vector<ContentError>& all() const { return errors_; }
    // Every problem, one per line.
    std::string Format() const;
    void Append(const ContentErrors& other);
    // Stops adding past this many problems (hostile files can hold millions).
    static constexpr std::size_t kMaxErrors = 200;

private:
    std::vector<ContentError> errors_;
    bool truncated_ = false;
};

}  // namespace islet
