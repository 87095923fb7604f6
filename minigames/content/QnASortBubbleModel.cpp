/*
 * Copies a bubble-sorting record's categories and texts as plain strings; only the base id is set
 * in the body, since it is inherited.
 */
#include "minigames/content/QnASortBubbleModel.h"

#include "model/records/QnASortBubble.h"

QnASortBubbleModel::QnASortBubbleModel(const QnASortBubble& record)
    : context{record.Context}, topBucket{record.TopBucket}, middleBucket{record.MiddleBucket},
      bottomBucket{record.BottomBucket}, topResponse{record.TopResponse},
      middleResponse{record.MiddleResponse}, bottomResponse{record.BottomResponse}
{
    contentfulId = record.ContentfulId;
}
