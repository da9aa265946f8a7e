// While a ConsoleCapture lives, std::cout and std::cerr write into two
// strings instead of the console. Used by the tests and the fuzz targets that
// run the program's code in-process.
#pragma once

#include <iostream>
#include <sstream>
#include <string>

class ConsoleCapture {
  public:
    ConsoleCapture()
        : saved_out_(std::cout.rdbuf(out_.rdbuf())), saved_err_(std::cerr.rdbuf(err_.rdbuf())) {}
    ~ConsoleCapture() {
        std::cout.rdbuf(saved_out_);
        std::cerr.rdbuf(saved_err_);
    }
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    std::string out() const { return out_.str(); }
    std::string err() const { return err_.str(); }

  private:
    std::ostringstream out_;
    std::ostringstream err_;
    std::streambuf* saved_out_;
    std::streambuf* saved_err_;
};
