/*
 * Keeps the right options as reactive objects and the wrong ones as plain texts, and checks a
 * chosen text against the right ones only.
 */
#include "minigames/content/QnASelectAllModel.h"

#include "model/records/QnASelectAll.h"

QnASelectAllModel::QnASelectAllModel(const QnASelectAll& record) : responses{record.Responses}
{
    question = std::make_shared<ReactiveString>(record.Question);
    contentfulId = record.ContentfulId;
    for (const auto& right : record.CorrectResponses)
        if (right)
            correctResponses.push_back(std::make_shared<ResponseReactiveProperty>(*right));
}

std::shared_ptr<ResponseReactiveProperty>
QnASelectAllModel::FindCorrectResponse(const std::string& content) const
{
    // When two right options share a text, the earlier one is returned.
    for (const auto& right : correctResponses)
        if (right->answer && right->answer->Value() == content)
            return right;
    return nullptr;
}

bool QnASelectAllModel::IsInCorrectResponse(const std::string& content) const
{
    // Sharing the search keeps both answers consistent.
    return FindCorrectResponse(content) != nullptr;
}
