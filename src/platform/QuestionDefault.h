#pragma once
// Which button Return answers on a question: the first (Yes, OK), unless the
// caller of a question whose Yes drops work asks for the second (No) while it
// asks. The Ui implementations read it as they show a question.

// While one lives, the questions asked make their second button the default.
class SecondButtonDefault {
public:
    SecondButtonDefault();
    ~SecondButtonDefault();
    SecondButtonDefault(const SecondButtonDefault&) = delete;
    SecondButtonDefault& operator=(const SecondButtonDefault&) = delete;
};

// Whether a question asked now makes its second button the default.
bool SecondButtonIsDefault();
