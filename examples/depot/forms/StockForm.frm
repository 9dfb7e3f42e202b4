inherited DepotStockForm: TDepotStockForm
  Left = 200
  Top = 150
  Caption = 'Остатки'
  object StockMemo: TMemo
    Left = 16
    Top = 44
    Width = 480
    Height = 200
    Lines.Strings = (
      'Болты М6: 120 шт.'
      'Гайки М6: 80 шт.'
      'Шайбы: 300 шт.')
  end
end
