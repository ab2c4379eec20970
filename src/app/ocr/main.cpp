// The text-recognition helper (see OnDemandTextRecognizer.h): reads images
// from the socket on its standard input and answers with their text lines
// until the program closes it. Everything Tesseract loads lives and dies with
// this process.
#include "app/ocr/TextRecognitionChannel.h"
#include "platform/tesseract/TesseractTextRecognizer.h"

#include <QCoreApplication>

#include <unistd.h>

int main(int argc, char *argv[])
{
    using namespace pastiva;
    // Whatever else the program had open (its database, its display) is not
    // this helper's business.
    ::close_range(3, ~0U, 0);
    // For the image-format plugins, found as the program finds them.
    const QCoreApplication application(argc, argv);
    const TesseractTextRecognizer recognizer;
    constexpr int socket = STDIN_FILENO;
    while (const auto request = TextRecognitionChannel::readRequest(socket)) {
        const auto result = recognizer.recognizeEncoded(request->encoded, request->maximumPixels);
        if (!TextRecognitionChannel::writeResult(socket, result))
            return 1;
    }
    return 0;
}
