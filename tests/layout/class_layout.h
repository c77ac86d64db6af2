#pragma once
// ClassLayout: the data members of the classes in a C++ source, read well
// enough to hold the registry to the headers. It reads the house style, not
// all of C++: comments, literals and preprocessor lines are blanked first;
// then each class or struct body is walked one member declaration at a time,
// skipping functions (a parenthesis before any initialiser), nested types,
// static members, `using`, `friend` and `template` declarations.
//
// A field whose declaration, or the comment line just above it, carries
// `// not saved: <why>` is marked as deliberately left out of its
// registration.

#include <string>
#include <string_view>
#include <vector>

namespace islet::testing {

struct FieldDecl {
    std::string name;
    int line = 0;  // 1-based, where the declaration starts
    bool isPublic = false;
    bool notSaved = false;  // carries the opt-out comment
};

struct ClassLayout {
    std::string name;
    std::string file;
    int line = 0;
    std::vector<std::string> bases;  // unqualified names, template arguments dropped
    std::vector<FieldDecl> fields;   // every non-static data member, in order
    // The public member functions by name: a registration may name an accessor ("value()") for a private field.
    std::vector<std::string> publicFunctions;
    // The public static data members by name: a registration may share one among all instances.
    std::vector<std::string> publicStatics;
    // Names of the ISLET_ macros invoked directly in the body ("ISLET_COMPONENT").
    std::vector<std::string> macros;

    const FieldDecl* FindField(std::string_view fieldName) const;
    bool Invokes(std::string_view macro) const;
};

// Every class and struct defined in a source text, nested ones included.
std::vector<ClassLayout> ReadClassLayouts(std::string_view source, const std::string& file);

}  // namespace islet::testing
