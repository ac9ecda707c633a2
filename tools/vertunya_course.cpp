#include <iostream>
#include <string>
#include <vector>

#include "course_tool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return vertunya::course_tool::RunCourseTool(args, std::cout, std::cerr);
}
