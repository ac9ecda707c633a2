#include <iostream>
#include <string>
#include <vector>

#include "course_tool.h"
#include "host/folder_handle.h"

#ifdef VERTUNYA_COURSE_PICTURES
#include <QGuiApplication>
#include <memory>

#include "field_pictures.h"

namespace {

// The book's pictures come from the program's field drawing, which needs a GUI
// application; it is made only when the first picture is drawn, so that the other
// commands start as fast as ever, and no window is ever shown. It lives on main's
// stack, so that it is gone before the program's own exit.
class LazyPictures {
  public:
    LazyPictures(int& argc, char** argv) : argc_(argc), argv_(argv) {}

    bool Draw(const vertunya::course_tool::BookPicture& picture, std::ostream& errors) {
        if (!app_) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
                qEnvironmentVariableIsEmpty("DISPLAY")) {
                qputenv("QT_QPA_PLATFORM", "offscreen");
            }
            app_ = std::make_unique<QGuiApplication>(argc_, argv_);
        }
        vertunya::PictureRequest request;
        request.program_dir = picture.program_dir;
        request.task_number = picture.task_number;
        request.size = picture.size;
        request.optimal_trace = picture.optimal_trace;
        request.placements = picture.placements;
        request.output_path = picture.output_path;
        return vertunya::MakeFieldPicture(request, errors);
    }

  private:
    int& argc_;
    char** argv_;
    std::unique_ptr<QGuiApplication> app_;
};

}  // namespace
#endif

int main(int argc, char** argv) {
    // A file-size limit on the teacher's account fails a write like a full disk, which is
    // told, instead of ending the tool half-way through a file.
    vertunya::IgnoreFileSizeSignal();
    vertunya::UseUtf8Console();
    std::vector<std::string> args(argv + 1, argv + argc);
#ifdef VERTUNYA_COURSE_PICTURES
    LazyPictures pictures(argc, argv);
    return vertunya::course_tool::RunCourseTool(
        args, std::cout, std::cerr,
        [&pictures](const vertunya::course_tool::BookPicture& picture, std::ostream& errors) {
            return pictures.Draw(picture, errors);
        });
#else
    return vertunya::course_tool::RunCourseTool(args, std::cout, std::cerr);
#endif
}
