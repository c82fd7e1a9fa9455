-- Sample database for trying Tabrix: customers, products, orders with their lines, and two views.
PRAGMA foreign_keys = ON;

CREATE TABLE Customers (
    Cust_Id INTEGER PRIMARY KEY,
    Cust_Name VARCHAR(50) NOT NULL,
    Cust_City VARCHAR(30),
    Cust_Phone VARCHAR(20),
    Cust_Since DATE
);

CREATE TABLE Products (
    Prod_Id INTEGER PRIMARY KEY,
    Prod_Name VARCHAR(40) NOT NULL,
    Prod_Price DOUBLE NOT NULL,
    Prod_InStock BOOLEAN NOT NULL DEFAULT 1
);

CREATE TABLE Orders (
    O_No INTEGER PRIMARY KEY,
    Cust_Name VARCHAR(50),
    O_Date DATETIME,
    Cust_Id INTEGER REFERENCES Customers (Cust_Id),
    O_Amount DOUBLE,
    O_Remarks TEXT
);

CREATE TABLE "Order Lines" (
    Podt_No INTEGER REFERENCES Orders (O_No),
    Line_No SMALLINT,
    Prod_Id INTEGER REFERENCES Products (Prod_Id),
    Line_Qty INTEGER,
    Line_Price DOUBLE,
    PRIMARY KEY (Podt_No, Line_No)
);

WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60)
INSERT INTO Customers (Cust_Id, Cust_Name, Cust_City, Cust_Phone, Cust_Since)
SELECT i,
       (SELECT value FROM json_each('["Ahmed","Berit","Chloé","Dmitri","Eun-ji","Farah","Giulia","Hiro","Ines","Jonas"]')
         WHERE key = i % 10) || ' ' ||
       (SELECT value FROM json_each('["Okafor","Lindqvist","Martin","Ivanov","Park","Haddad"]') WHERE key = i % 6),
       (SELECT value FROM json_each('["Leeds","Lyon","Porto","Kraków","Osaka","Bergen","Tunis","Quito"]')
         WHERE key = i % 8),
       printf('+44 113 %04d', 4000 + i * 37),
       date('2015-01-01', '+' || (i * 41) || ' days')
FROM n;

INSERT INTO Products (Prod_Id, Prod_Name, Prod_Price, Prod_InStock) VALUES
    (1, 'Chai', 18.0, 1), (2, 'Chang', 19.0, 1), (3, 'Aniseed Syrup', 10.0, 0),
    (4, 'Cajun Seasoning', 22.0, 1), (5, 'Gumbo Mix', 21.35, 0), (6, 'Boysenberry Spread', 25.0, 1),
    (7, 'Dried Pears', 30.0, 1), (8, 'Cranberry Sauce', 40.0, 1), (9, 'Kobe Beef', 97.0, 0),
    (10, 'Ikura', 31.0, 1), (11, 'Queso Cabrales', 21.0, 1), (12, 'Manchego', 38.0, 1),
    (13, 'Konbu', 6.0, 1), (14, 'Tofu', 23.25, 1), (15, 'Genen Shouyu', 15.5, 1),
    (16, 'Pavlova', 17.45, 1), (17, 'Alice Mutton', 39.0, 0), (18, 'Carnarvon Tigers', 62.5, 1),
    (19, 'Teatime Biscuits', 9.2, 1), (20, 'Sir Rodney''s Marmalade', 81.0, 1);

WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)
INSERT INTO Orders (O_No, Cust_Name, O_Date, Cust_Id, O_Amount, O_Remarks)
SELECT 1000 + i, c.Cust_Name,
       datetime('2023-01-02 09:00:00', '+' || (i * 29) || ' hours'),
       c.Cust_Id, 0,
       CASE WHEN i % 7 = 0 THEN 'Deliver before noon' WHEN i % 11 = 0 THEN NULL ELSE '' END
FROM n JOIN Customers c ON c.Cust_Id = 1 + (i * 7) % 60;

WITH RECURSIVE l(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM l WHERE k < 3)
INSERT INTO "Order Lines" (Podt_No, Line_No, Prod_Id, Line_Qty, Line_Price)
SELECT o.O_No, l.k, p.Prod_Id, 1 + (o.O_No * l.k) % 9, p.Prod_Price
FROM Orders o JOIN l ON l.k <= 1 + o.O_No % 3
JOIN Products p ON p.Prod_Id = 1 + (o.O_No + l.k * 5) % 20;

UPDATE Orders SET O_Amount =
    (SELECT round(sum(Line_Qty * Line_Price), 2) FROM "Order Lines" WHERE Podt_No = Orders.O_No);

CREATE VIEW Customer_Totals AS
SELECT c.Cust_Id, c.Cust_Name, c.Cust_City, count(o.O_No) AS Order_Count,
       round(coalesce(sum(o.O_Amount), 0), 2) AS Total_Amount
FROM Customers c LEFT JOIN Orders o ON o.Cust_Id = c.Cust_Id
GROUP BY c.Cust_Id, c.Cust_Name, c.Cust_City;

CREATE VIEW Product_Sales AS
SELECT p.Prod_Name, sum(l.Line_Qty) AS Units, round(sum(l.Line_Qty * l.Line_Price), 2) AS Revenue
FROM Products p JOIN "Order Lines" l ON l.Prod_Id = p.Prod_Id
GROUP BY p.Prod_Name;
