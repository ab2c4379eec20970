// The entry of the text-recognition module (see OnDemandTextRecognizer.h).
#include "platform/tesseract/TesseractTextRecognizer.h"

extern "C" __attribute__((visibility("default"))) pastiva::TextRecognizer *pastiva_create_text_recognizer()
{
    return new pastiva::TesseractTextRecognizer();
}
